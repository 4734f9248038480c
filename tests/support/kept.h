// A global put back as it was when the scope ends, so that a test that
// gives it values of its own leaves the next test what it found.
#pragma once

namespace zuvtest {

template <class T>
class Kept {
public:
    explicit Kept(T& global) : global_(global), saved_(global) {}
    ~Kept() { global_ = saved_; }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

private:
    T& global_;
    T saved_;
};

}  // namespace zuvtest
