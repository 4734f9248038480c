// What the AVI layer's tests share: the toolkit started headless on a display
// of a chosen depth, pictures drawn on the graphics window's canvas, and the
// codec library's command-line tools run on the files written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace avitest {

// Starts the toolkit on a display of `depth` bits, with the drawing layer
// set up and the messages recorded, and runs the body.
void runOnDisplay(int depth, const std::function<void()>& body);
// Texts of the messages shown since the body started.
const std::vector<std::string>& messages();
void clearMessages();

// Makes the graphics window's canvas current at width x height and draws a
// wire-frame picture on white, different for each `frame`.
void drawWireFrame(int width, int height, int frame);
// The canvas of window 0 as red, green, blue bytes, rows from the top.
std::vector<std::uint8_t> canvasRgb();

// Runs a command through the shell; its standard output.
std::string run(const std::string& command);
// The frames of a video file decoded by the codec library's tool as red,
// green, blue bytes, frame after frame.
std::vector<std::uint8_t> decodeRgb(const std::string& file);
// Peak signal-to-noise ratio of b against a, in dB (99 for equal).
double psnr(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

// A fresh file in the test's own temporary folder.
std::string tempFile(const std::string& name);

}  // namespace avitest
