#include "shell/Module1.h"

namespace Module1 {

int Main()
{
    return 0;
}

} // namespace Module1
