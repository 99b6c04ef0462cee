#pragma once

#include "tangled/lead.h"
