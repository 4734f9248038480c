// The picture of the current window written as a TIFF file.
#pragma once

// The pixels of the current canvas's window: an 8-bit palette image on a
// palette display, else 24-bit RGB. 0, or 1 after the report.
int tfWriteCanvasToTiff(const char* fileName);
