#include "support/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/png.h"
#include "platform/window/input.h"

namespace zuvtest {

namespace {

// Test programs never look for a display.
struct ForceHeadless {
    ForceHeadless() { setenv("ZUV_DISPLAY", "headless", 1); }
} forceHeadless;

bool topAndOffset(HWND w, POINT client, HWND& top, POINT& rel) {
    if (!IsWindow(w)) return false;
    POINT p = client;
    ClientToScreen(w, &p);
    top = w;
    for (HWND parent = GetParent(w); parent && (GetWindowLongPtrA(top, GWL_STYLE) & WS_CHILD); parent = GetParent(top))
        top = parent;
    RECT r;
    GetWindowRect(top, &r);
    rel = POINT{p.x - r.left, p.y - r.top};
    return true;
}

HWND topLevelAt(POINT p) {
    for (HWND t : platform::wmTopLevelWindows()) {
        if (!IsWindowVisible(t) || IsIconic(t)) continue;
        RECT r;
        GetWindowRect(t, &r);
        if (p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom) return t;
    }
    return nullptr;
}

void modsDown(unsigned mods) {
    if (mods & kShift) platform::wmInputKey(VK_SHIFT, true);
    if (mods & kCtrl) platform::wmInputKey(VK_CONTROL, true);
    if (mods & kAlt) platform::wmInputKey(VK_MENU, true);
}

void modsUp(unsigned mods) {
    if (mods & kAlt) platform::wmInputKey(VK_MENU, false);
    if (mods & kCtrl) platform::wmInputKey(VK_CONTROL, false);
    if (mods & kShift) platform::wmInputKey(VK_SHIFT, false);
}

bool screenInject(POINT p, int button, bool down) {
    HWND top = topLevelAt(p);
    if (!top) return false;
    RECT r;
    GetWindowRect(top, &r);
    platform::wmInputMouseMove(top, p.x - r.left, p.y - r.top);
    if (button >= 0) platform::wmInputMouseButton(top, p.x - r.left, p.y - r.top, button, down);
    return true;
}

std::string plain(const std::string& menuText) {
    std::string out;
    for (std::size_t i = 0; i < menuText.size(); ++i) {
        const char c = menuText[i];
        if (c == '\t') break;
        if (c == '&') {
            if (i + 1 < menuText.size() && menuText[i + 1] == '&') {
                out.push_back('&');
                ++i;
            }
            continue;
        }
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

int findItem(HMENU menu, const std::string& name) {
    const std::string want = plain(name);
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        char buf[512];
        GetMenuStringA(menu, static_cast<UINT>(i), buf, sizeof buf, MF_BYPOSITION);
        if (plain(buf) == want) return i;
    }
    return -1;
}

bool clickMenuItem(HWND owner, HMENU menu, int pos) {
    RECT r;
    if (!platform::wmMenuItemScreenRect(owner, menu, pos, r)) return false;
    const POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return screenInject(c, kLeft, true) && screenInject(c, kLeft, false);
}

// Closes whatever menus are open, one Escape a level.
void escapeMenus() {
    const std::size_t levels = platform::wmOpenPopupMenus().size();
    for (std::size_t i = 0; i <= levels; ++i) {
        platform::wmInputKey(VK_ESCAPE, true);
        platform::wmInputKey(VK_ESCAPE, false);
    }
}

// Runs a menu pick made of a first action and steps for the menu loop.
bool runPick(const std::function<bool()>& first, std::vector<std::function<bool(bool&)>> later) {
    bool failed = false;
    std::vector<std::function<bool()>> steps;
    for (auto& step : later)
        steps.push_back([step, &failed] {
            if (failed) return false;
            bool ok = true;
            step(ok);
            if (!ok) {
                failed = true;
                escapeMenus();
            }
            return true;
        });
    IdleScript script(std::move(steps));
    if (!first()) return false;
    pumpUntilIdle();
    return !failed && script.finished();
}

}  // namespace

void useHeadless() {
    if (!platform::headlessBackend()) platform::setBackend(platform::makeHeadlessBackend());
}

void pumpUntilIdle() {
    useHeadless();
    MSG m;
    std::set<std::pair<HWND, UINT_PTR>> timers;
    bool timersDone = false;
    for (int guard = 0; guard < 1000000; ++guard) {
        bool got;
        if (!timersDone) got = PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
        else got = PeekMessageA(&m, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
                   PeekMessageA(&m, nullptr, WM_TIMER + 1, 0xFFFFFFFFu, PM_REMOVE);
        if (!got) return;
        if (m.message == WM_QUIT) {
            // The quit message belongs to the program's own loop.
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        if (m.message == WM_TIMER && !timers.insert({m.hwnd, m.wParam}).second) timersDone = true;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void pumpFor(int ms) {
    useHeadless();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MSG m;
    while (std::chrono::steady_clock::now() < end) {
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(m.wParam));
                return;
            }
            TranslateMessage(&m);
            DispatchMessageA(&m);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

bool injectMove(HWND w, int x, int y) {
    useHeadless();
    HWND top;
    POINT rel;
    if (!topAndOffset(w, POINT{x, y}, top, rel)) return false;
    platform::wmInputMouseMove(top, rel.x, rel.y);
    return true;
}

bool injectButton(HWND w, int x, int y, int button, bool down) {
    useHeadless();
    HWND top;
    POINT rel;
    if (!topAndOffset(w, POINT{x, y}, top, rel)) return false;
    platform::wmInputMouseButton(top, rel.x, rel.y, button, down);
    return true;
}

bool injectClickScreen(POINT p, int button) {
    useHeadless();
    return screenInject(p, button, true) && screenInject(p, button, false);
}

bool moveTo(HWND w, int x, int y) {
    if (!injectMove(w, x, y)) return false;
    pumpUntilIdle();
    return true;
}

bool press(HWND w, int x, int y, int button, unsigned mods) {
    modsDown(mods);
    const bool ok = injectMove(w, x, y) && injectButton(w, x, y, button, true);
    pumpUntilIdle();
    return ok;
}

bool release(HWND w, int x, int y, int button, unsigned mods) {
    const bool ok = injectMove(w, x, y) && injectButton(w, x, y, button, false);
    modsUp(mods);
    pumpUntilIdle();
    return ok;
}

bool click(HWND w, int x, int y, int button, unsigned mods) {
    modsDown(mods);
    const bool ok = injectMove(w, x, y) && injectButton(w, x, y, button, true) && injectButton(w, x, y, button, false);
    modsUp(mods);
    pumpUntilIdle();
    return ok;
}

bool doubleClick(HWND w, int x, int y, int button, unsigned mods) {
    modsDown(mods);
    const bool ok = injectMove(w, x, y) && injectButton(w, x, y, button, true) && injectButton(w, x, y, button, false) &&
                    injectButton(w, x, y, button, true) && injectButton(w, x, y, button, false);
    modsUp(mods);
    pumpUntilIdle();
    return ok;
}

bool drag(HWND w, POINT from, POINT to, int steps, int button, unsigned mods) {
    if (steps < 1) steps = 1;
    modsDown(mods);
    bool ok = injectMove(w, from.x, from.y) && injectButton(w, from.x, from.y, button, true);
    // The moves and the release wait in a script: a program that holds on in
    // a loop of its own while the button is down takes one each time it
    // polls the button; what is left is played after the press was handled,
    // with the program's messages between, for drags made of messages.
    std::vector<std::function<bool()>> moves;
    for (int i = 1; i <= steps; ++i)
        moves.push_back([&ok, w, from, to, i, steps] {
            ok = ok && injectMove(w, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            return true;
        });
    moves.push_back([&ok, w, to, button] {
        ok = ok && injectButton(w, to.x, to.y, button, false);
        return true;
    });
    {
        IdleScript script(std::move(moves));
        pumpUntilIdle();
        while (script.step()) pumpUntilIdle();
    }
    modsUp(mods);
    pumpUntilIdle();
    return ok;
}

bool clickScreen(POINT p, int button, unsigned mods) {
    useHeadless();
    modsDown(mods);
    const bool ok = screenInject(p, button, true) && screenInject(p, button, false);
    modsUp(mods);
    pumpUntilIdle();
    return ok;
}

bool moveToScreen(POINT p) {
    useHeadless();
    const bool ok = screenInject(p, -1, false);
    pumpUntilIdle();
    return ok;
}

void keyDown(UINT vk) {
    useHeadless();
    platform::wmInputKey(vk, true);
    pumpUntilIdle();
}

void keyUp(UINT vk) {
    useHeadless();
    platform::wmInputKey(vk, false);
    pumpUntilIdle();
}

void key(UINT vk, unsigned mods) {
    useHeadless();
    modsDown(mods);
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
    modsUp(mods);
    pumpUntilIdle();
}

void type(const std::string& s) {
    useHeadless();
    static const std::string shiftedDigits = ")!@#$%^&*(";
    struct Punct {
        char plain, shifted;
        UINT vk;
    };
    static const Punct punct[] = {{';', ':', VK_OEM_1}, {'=', '+', VK_OEM_PLUS},  {',', '<', VK_OEM_COMMA},
                                  {'-', '_', VK_OEM_MINUS}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
                                  {'`', '~', VK_OEM_3}, {'[', '{', VK_OEM_4},   {'\\', '|', VK_OEM_5},
                                  {']', '}', VK_OEM_6}, {'\'', '"', VK_OEM_7}};
    for (char c : s) {
        UINT vk = 0;
        bool shift = false;
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            vk = static_cast<UINT>(std::toupper(u));
            shift = std::isupper(u) != 0;
        } else if (std::isdigit(u)) {
            vk = u;
        } else if (c == ' ') {
            vk = VK_SPACE;
        } else if (c == '\n' || c == '\r') {
            vk = VK_RETURN;
        } else if (c == '\t') {
            vk = VK_TAB;
        } else if (c == '\b') {
            vk = VK_BACK;
        } else if (auto d = shiftedDigits.find(c); d != std::string::npos) {
            vk = static_cast<UINT>('0' + d);
            shift = true;
        } else {
            for (const Punct& p : punct)
                if (p.plain == c || p.shifted == c) {
                    vk = p.vk;
                    shift = p.shifted == c;
                }
        }
        if (!vk) {
            platform::wmInputChar(u);
            continue;
        }
        if (shift) platform::wmInputKey(VK_SHIFT, true);
        platform::wmInputKey(vk, true);
        platform::wmInputKey(vk, false);
        if (shift) platform::wmInputKey(VK_SHIFT, false);
    }
    pumpUntilIdle();
}

bool pickMenuByPosition(HWND frame, const std::vector<int>& positions) {
    useHeadless();
    const HMENU bar = GetMenu(frame);
    if (!bar || positions.empty()) return false;
    std::vector<std::function<bool(bool&)>> later;
    for (std::size_t level = 1; level < positions.size(); ++level) {
        const int pos = positions[level];
        later.push_back([frame, level, pos](bool& ok) {
            const auto open = platform::wmOpenPopupMenus();
            ok = open.size() >= level && clickMenuItem(frame, open[level - 1], pos);
            return ok;
        });
    }
    return runPick([&] { return clickMenuItem(frame, bar, positions[0]); }, std::move(later));
}

bool pickMenu(HWND frame, const std::vector<std::string>& path) {
    useHeadless();
    const HMENU bar = GetMenu(frame);
    if (!bar || path.empty()) return false;
    const int first = findItem(bar, path[0]);
    if (first < 0) return false;
    std::vector<std::function<bool(bool&)>> later;
    for (std::size_t level = 1; level < path.size(); ++level) {
        const std::string name = path[level];
        later.push_back([frame, level, name](bool& ok) {
            const auto open = platform::wmOpenPopupMenus();
            const int pos = open.size() >= level ? findItem(open[level - 1], name) : -1;
            ok = pos >= 0 && clickMenuItem(frame, open[level - 1], pos);
            return ok;
        });
    }
    return runPick([&] { return clickMenuItem(frame, bar, first); }, std::move(later));
}

std::vector<std::function<bool()>> menuPickSteps(std::function<HWND()> frameOf, const std::vector<std::string>& path) {
    std::vector<std::function<bool()>> steps;
    if (path.empty()) return steps;
    const std::string first = path[0];
    auto owner = std::make_shared<HWND>(nullptr);
    steps.push_back([owner, frameOf, first] {
        const HWND frame = *owner = frameOf ? frameOf() : nullptr;
        const HMENU bar = frame ? GetMenu(frame) : nullptr;
        const int pos = bar ? findItem(bar, first) : -1;
        EXPECT_GE(pos, 0) << "no menu " << first;
        if (pos >= 0) clickMenuItem(frame, bar, pos);
        return true;
    });
    for (std::size_t level = 1; level < path.size(); ++level) {
        const std::string name = path[level];
        steps.push_back([owner, level, name] {
            const auto open = platform::wmOpenPopupMenus();
            if (open.size() < level) return false;
            const int pos = findItem(open[level - 1], name);
            EXPECT_GE(pos, 0) << "no menu item " << name;
            if (pos >= 0)
                clickMenuItem(*owner, open[level - 1], pos);
            else
                escapeMenus();
            return true;
        });
    }
    return steps;
}

bool pickMenuByKeys(HWND frame, const std::vector<std::string>& path) {
    useHeadless();
    const HMENU bar = GetMenu(frame);
    if (!bar || path.empty()) return false;
    auto mnemonic = [](HMENU menu, const std::string& name) -> UINT {
        const int pos = findItem(menu, name);
        if (pos < 0) return 0;
        char buf[512];
        GetMenuStringA(menu, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
        for (const char* p = buf; *p && p[1]; ++p)
            if (*p == '&' && p[1] != '&') return static_cast<UINT>(std::toupper(static_cast<unsigned char>(p[1])));
        return 0;
    };
    const UINT firstKey = mnemonic(bar, path[0]);
    if (!firstKey) return false;
    std::vector<std::function<bool(bool&)>> later;
    for (std::size_t level = 1; level < path.size(); ++level) {
        const std::string name = path[level];
        later.push_back([level, name, mnemonic](bool& ok) {
            const auto open = platform::wmOpenPopupMenus();
            const UINT k = open.size() >= level ? mnemonic(open[level - 1], name) : 0;
            ok = k != 0;
            if (ok) {
                platform::wmInputKey(k, true);
                platform::wmInputKey(k, false);
            }
            return ok;
        });
    }
    return runPick(
        [&] {
            // Alt and the first letter together, as a user opens a menu.
            SetForegroundWindow(frame);
            platform::wmInputKey(VK_MENU, true);
            platform::wmInputKey(firstKey, true);
            platform::wmInputKey(firstKey, false);
            platform::wmInputKey(VK_MENU, false);
            return true;
        },
        std::move(later));
}

std::string text(HWND w) {
    const int n = GetWindowTextLengthA(w);
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    const int got = GetWindowTextA(w, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return s;
}

bool visible(HWND w) { return IsWindowVisible(w) != FALSE; }
bool enabled(HWND w) { return IsWindow(w) && IsWindowEnabled(w) != FALSE; }

int checkState(HWND w) {
    constexpr UINT kGetCheck = 0x00F0;  // the button message that reports the check state
    return static_cast<int>(SendMessageA(w, kGetCheck, 0, 0));
}

std::vector<HWND> allWindows() {
    std::vector<HWND> out;
    for (HWND t : platform::wmTopLevelWindows()) {
        out.push_back(t);
        EnumChildWindows(
            t,
            [](HWND h, LPARAM p) {
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&out));
    }
    return out;
}

HWND findWindow(const char* className, const char* title) {
    auto same = [](const std::string& a, const char* b) {
        if (a.size() != std::char_traits<char>::length(b)) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
        return true;
    };
    for (HWND h : allWindows()) {
        char cls[256];
        GetClassNameA(h, cls, sizeof cls);
        if (className && !same(cls, className)) continue;
        if (title && text(h) != title) continue;
        return h;
    }
    return nullptr;
}

HWND findChild(HWND parent, int id) { return GetDlgItem(parent, id); }

platform::Surface image(HWND w) {
    platform::Surface s;
    platform::wmComposeWindow(w, s);
    return s;
}

namespace {

std::string outputPath(const std::string& name) {
    const char* dir = std::getenv("ZUV_TEST_OUTPUT");
    std::filesystem::path p = dir && *dir ? dir : ".";
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return (p / (name + ".png")).string();
}

}  // namespace

std::string savePng(HWND w, const std::string& name) {
    platform::Surface s;
    if (!platform::wmComposeWindow(w, s)) return "";
    const std::string path = outputPath(name);
    return platform::writePng(s, path) ? path : "";
}

std::string saveScreenPng(const std::string& name) {
    platform::Surface s;
    platform::wmComposeScreen(s);
    const std::string path = outputPath(name);
    return platform::writePng(s, path) ? path : "";
}

int finerSquares(const platform::Surface& image, const RECT* area) {
    const int k = image.scale > 1 ? image.scale : 1;
    const RECT all{0, 0, image.width / k, image.height / k};
    const RECT r = area ? *area : all;
    int n = 0;
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, all.bottom); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, all.right); ++x) {
            const std::uint32_t p = image.at(x * k, y * k);
            bool split = false;
            for (int j = 0; j < k && !split; ++j)
                for (int i = 0; i < k && !split; ++i) split = image.at(x * k + i, y * k + j) != p;
            n += split;
        }
    return n;
}

ScreenScale::ScreenScale(int scale) {
    useHeadless();
    platform::headlessBackend()->setScale(scale);
}

ScreenScale::~ScreenScale() {
    if (platform::HeadlessBackend* headless = platform::headlessBackend()) headless->setScale(1);
}

IdleScript::IdleScript(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
    useHeadless();
    previous_ = platform::setIdleHook([this] {
        if (next_ >= steps_.size()) return previous_ ? previous_() : false;
        if (!steps_[next_]()) return false;
        ++next_;
        return true;
    });
}

IdleScript::~IdleScript() { platform::setIdleHook(std::move(previous_)); }

bool IdleScript::step() {
    if (finished()) return false;
    steps_[next_]();
    ++next_;
    return true;
}

}  // namespace zuvtest
