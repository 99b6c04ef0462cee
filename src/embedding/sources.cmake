# The host-facing entry point; compiled into the embeddable library, not into the two static
# libraries it is made of.
set(EKYC_EMBEDDING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ekyc_onboarding.h
  ${CMAKE_CURRENT_LIST_DIR}/ekyc_onboarding.cpp)
