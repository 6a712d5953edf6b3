#pragma once
#include "framework/screen_base.h"
