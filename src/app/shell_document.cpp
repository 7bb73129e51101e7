#include "app/shell_document.h"

namespace qw {

// Out of line, so that the view's meta-object and virtual table live in one place.
ShellView::~ShellView() = default;

}  // namespace qw
