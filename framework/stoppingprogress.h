// Where a command's progress steps lie deep inside work shared by threads (the sort), a stop is
// thrown from the step as CommandStopped and caught at the command's entry, which then ends as
// stopped. StoppingProgressBar puts that look at the stop request in front of every position
// the work shows, so the work's own code needs nothing more.
#pragma once

#include "framework/progressbar.h"
#include "framework/stoptoken.h"

namespace ft {

struct CommandStopped {};

inline void ThrowIfStopped(const StopToken& stop) {
    if (stop.StopRequested()) throw CommandStopped{};
}

class StoppingProgressBar : public ProgressBar {
public:
    StoppingProgressBar(ProgressBar& bar, const StopToken& stop) : m_bar(bar), m_stop(stop) {}
    void SetPos(int pos) override {
        ThrowIfStopped(m_stop);
        m_bar.SetPos(pos);
    }

private:
    ProgressBar& m_bar;
    const StopToken& m_stop;
};

}  // namespace ft
