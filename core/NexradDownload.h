#pragma once
// Radar frames of the locations' NEXRAD sites and the single "latest" precipitation image.
//
// A download pass stamps its frames with the GMT minute at which it started and lists the
// temp folder once. For every location it goes through the site's frames in that listing:
// a frame older than 180 minutes is deleted, and a frame younger than the recency limit means
// the site needs no new frame yet. A site without a recent frame gets one: its latest GIF is
// downloaded as nexr.<site>.<stamp>.gif and converted to .png. A download that does not give
// a readable picture leaves nothing behind, so the site is due again at the next pass. A frame
// whose name holds no valid stamp ends the pass and every "nexr" file is deleted, so the next
// pass starts afresh.

#include <QString>

// Mode 0: every location, the recency limit being the radar interval chosen in the options
// (NexradIndexMax, minutes), through the background radar client. Mode 1: the current
// location only, recent meaning younger than 15 minutes, through the image client. Any other
// Mode does nothing. A location whose site code or radar server is not acceptable is skipped.
void DownloadNexradImages(int Mode);

// Downloads the GIF at Url to temp/latest.gif through the image client, converts it to
// temp/latest.png and makes "Latest" the only, selected entry of the time list. The previous
// latest image is removed first, so a failed download never shows another product's picture.
void ShowLatestImage(const QString &Url);
