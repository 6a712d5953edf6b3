#pragma once
#include "core/client.h"
