#pragma once
// The forecast download. Forecasts change only with a new model run: they are fetched when
// the server's model stamp (ModelServer) differs from the held one (ModelLocal), or, when the
// caller asks for it, for the newest location alone (after the wizard has set one up).

// OnlyNewest 1: with equal stamps, fetch only slot LocationIndexMax. With differing stamps
// every location is fetched whatever OnlyNewest says; with equal stamps and OnlyNewest not 1
// nothing happens. After both replies were read into the tables, the hour bookkeeping is set
// and ModelLocal = ModelServer. A busy text client, a failed or unusable reply or a run-time
// error leaves ModelLocal as it was, so the next forecast period tries again.
void DownloadForecasts(int OnlyNewest);
