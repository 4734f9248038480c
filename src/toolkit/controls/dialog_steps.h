// Small steps the standard dialogs, the status strip and the open and save
// layer share: texts, visibility and titles of a numbered dialog's
// controls, binding a variable to a control, the modal wait on one dialog,
// and measuring a text in the toolkit font.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct ControlRecord;
struct TEXTMETRICA;

// The record of control `id` of dialog n; the dialog is created, hidden,
// when it does not exist yet.
ControlRecord* gniControl(int n, int id);
void gniSetText(int n, int id, const char* text);
std::string gniGetText(int n, int id);
void gniShowControl(int n, int id, bool shown);
void gniSetTitle(int n, const char* title);
// Binds a variable of the binding type to the control and shows it; a
// text (BT_STRING) comes with the bytes its buffer holds.
void gniBind(int n, int id, void* variable, int bindingType, int digits, std::size_t capacity = 0);
void gniSetRealLimits(int n, int id, double minimum, double maximum);
void gniSetLongLimits(int n, int id, long minimum, long maximum);
// Waits on dialog n alone, menus refused, until one of the codes comes;
// that code is the result. The shift flag of the event goes to *shift.
int gniWaitFor(int n, const int* codes, int count, int* shift = nullptr);
// The width of a text in pixels in the toolkit's default font.
int gniMeasureText(const char* text);
// The width a message line of dialog n may take: the wrap width, or less
// when static `id` is narrower (its own font then measures the lines).
int gniLineWidth(int n, int id, int wrapWidth);
// Measures in the font of the control given as context (an HWND), or in
// the toolkit font when the context is null.
int gniMeasureInControl(const char* text, void* control);
// The metrics of the toolkit's default font.
void gniTextMetrics(TEXTMETRICA* metrics);
// The same with the signature of the pure wrap and layout functions.
int gniMeasureTextCallback(const char* text, void* context);

// Measures texts in the toolkit's default font through one memory context
// kept for its life (gniMeasureText opens one for every text): for long
// runs of measures.
class GniFontMeasure {
public:
    GniFontMeasure();
    ~GniFontMeasure();
    GniFontMeasure(const GniFontMeasure&) = delete;
    GniFontMeasure& operator=(const GniFontMeasure&) = delete;
    int width(const char* text) const;
    // The signature of the wrap functions, the measure as context.
    static int callback(const char* text, void* measure);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};
