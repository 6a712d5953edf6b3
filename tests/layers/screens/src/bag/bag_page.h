#pragma once
#include "bag/bag_screen.h"
