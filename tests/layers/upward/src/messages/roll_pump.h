#pragma once
#include "messages/roll_messages.h"
#include "login/notice_handle.h"
