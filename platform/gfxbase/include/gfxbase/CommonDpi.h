#pragma once

class QImage;

// Pictures that text is measured on or drawn into carry 96 dots per inch, so that text sizes given in
// points come out at the same pixel size on every machine and in every thread, whatever the screens say.
void applyCommonDPI(QImage& image);

// The common resolution in dots per metre (96 dpi).
int commonDotsPerMeter();
