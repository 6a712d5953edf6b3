#pragma once
#include "bag/bag_handle.h"
#include "bag/bag_screen.h"
#include "bag/bag_page.h"
#include "bag/bag_window.h"
