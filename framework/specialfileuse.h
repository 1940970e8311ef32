// Names that are not regular files: pipes (FIFOs), devices, sockets. The command line reads and
// writes them as any tool does, and waits for the other end of a pipe. A window must never wait
// inside open(): the dialog hands its commands kNeverWait in their Operations. Then an input
// that is not a regular file cannot be read, and an output pipe without a reader cannot be
// written; a device such as /dev/null can still be written.
#pragma once

namespace ft {

enum class SpecialFileUse {
    kWait,       // pipes and devices are read and written; a pipe waits for its other end
    kNeverWait,  // inputs must be regular files; an output is opened without waiting
};

}  // namespace ft
