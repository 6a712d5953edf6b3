#pragma once
#include "kit/timer.h"
