#pragma once

// While it lives the pointer shows the busy cursor over every window of the
// program; the pointer it replaced comes back when it goes. Without a window
// system (a tool that only reads pictures) it does nothing.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool shown_;
};
