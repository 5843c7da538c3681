// The five system checks, in the order both front ends run them.
#include "checks/checks.h"

const check_t SYSTEM_CHECKS[SYSTEM_CHECK_COUNT] = {
    {.name = "Checking for system platform", .fn = check_platform},
    {.name = "Checking for system architecture", .fn = check_arch},
    {.name = "Checking for available Calivane", .fn = check_version_available},
    {.name = "Checking for hardware support", .fn = check_hardware},
    {.name = "Checking for OS distribution", .fn = check_os_distribution},
};
