// How lines are read and written. Text mode reads CR LF as one newline on every platform and
// writes the newline as the input's own line end; binary mode keeps every byte as it is.
#pragma once

namespace ft {

enum class TextMode { Text, Binary };
enum class LineEnd { LF, CRLF };

}  // namespace ft
