#pragma once
#include "core/client.h"
#include "messages/roll_messages.h"
