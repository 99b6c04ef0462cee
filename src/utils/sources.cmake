list(APPEND EKYC_CORE_SOURCES
  utils/throttler.h utils/throttler.cpp
  utils/money_text.h utils/money_text.cpp
  utils/variant_list.h)
