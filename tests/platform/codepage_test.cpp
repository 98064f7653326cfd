#include "platform/codepage.h"

#include <gtest/gtest.h>
