#pragma once

// One service of the layer that a test may stand in for: the real service
// unless a test has installed its own, for as long as that installation
// lives. Installations end in the reverse order of their making. Each seam
// belongs to the room of the capability it serves (the clock to the runtime,
// the beep to the shell, file faults and private folders to the files, the
// mail hand-over to Simple MAPI), and production code never names a test's.
template <class Service> class TSeam {
public:
    explicit TSeam(Service& real) : real_(real) {}
    TSeam(const TSeam&) = delete;
    TSeam& operator=(const TSeam&) = delete;

    // The service in use.
    Service& operator*() const { return installed_ ? *installed_ : real_; }
    Service* operator->() const { return &**this; }
    // The real service, whatever is installed over it.
    Service& Real() const { return real_; }

    // Installs a service over the one in use, for as long as it lives.
    class TInstalled {
    public:
        TInstalled(TSeam& seam, Service& service) : seam_(seam), previous_(seam.installed_)
        {
            seam_.installed_ = &service;
        }
        ~TInstalled() { seam_.installed_ = previous_; }
        TInstalled(const TInstalled&) = delete;
        TInstalled& operator=(const TInstalled&) = delete;

    private:
        TSeam& seam_;
        Service* previous_;
    };

private:
    Service& real_;
    Service* installed_ = nullptr;
};
