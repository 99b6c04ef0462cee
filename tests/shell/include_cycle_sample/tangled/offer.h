#pragma once

#include "tangled/lead.h"

struct Offer {
    Lead lead;
};
