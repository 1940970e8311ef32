// The progress bar, 0..100. Commands call SetPos from the thread that runs them.
#pragma once

namespace ft {

class ProgressBar {
public:
    virtual ~ProgressBar() = default;
    virtual void SetPos(int pos) = 0;
};

}  // namespace ft
