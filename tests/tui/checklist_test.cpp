#include <gtest/gtest.h>

#include "lists_fixture.h"
