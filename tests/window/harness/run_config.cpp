#include "tests/window/harness/run_config.h"

namespace wintest {

RunConfig& CurrentRunConfig() {
  static RunConfig config;
  return config;
}

}  // namespace wintest
