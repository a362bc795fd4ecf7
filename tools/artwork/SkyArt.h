#pragma once
// The sky pictures of the forecast tables and the ticker (40 × 30, the size the pages show
// them at), one per icon file of the sky table, and the almanac's sun and moon.

class Output;

void DrawSkyIcons(Output &out);
