#pragma once
// The picture bands above the planner tables (540 × 19): a day ("a") and a night ("n") picture
// for the hourly table, the period table and the weekly day and night tables. The band is the
// table's heading, so it carries the title.

class Output;

void DrawBands(Output &out);
