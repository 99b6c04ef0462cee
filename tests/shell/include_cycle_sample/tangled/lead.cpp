#include "tangled/lead.h"

#include "tangled/offer.h"
