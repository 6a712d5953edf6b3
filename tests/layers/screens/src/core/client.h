#pragma once
#include "host/value.h"
