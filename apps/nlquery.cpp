// nlquery: looks entries up in the nodelist indexes and checks them (see
// nlquery/nlquery_main.h).
#include <iostream>

#include "nlquery/nlquery_main.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tx::RunNlquery(args, std::cout, std::cerr);
}
