#pragma once
#include "bag/bag_handle.h"
