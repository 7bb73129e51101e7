/*
 * Supplies one shared set of default view parameters, built on first use.
 */
#include "core/view_parameters.h"

namespace qw {

const ViewParameters& ViewParameters::Defaults() {
  static const ViewParameters defaults;
  return defaults;
}

}  // namespace qw
