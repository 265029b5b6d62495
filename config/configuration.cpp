#include "config/configuration.h"

namespace tx {

Configuration Cfg;

}  // namespace tx
