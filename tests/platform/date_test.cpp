#include "platform/date.h"

#include <gtest/gtest.h>
