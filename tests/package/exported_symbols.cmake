# Fails naming every symbol the shared library LIBRARY exports outside namespace ekyc (a host's own
# names, Qt's or the standard library's template code would clash with it), and naming what a host
# needs and does not find among them: the entry class, and of the interfaces a host implements as
# QObjects, the meta-objects its own moc refers to and the signals it emits.
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(needed
  "ekyc::EKycOnboarding::EKycOnboarding("
  "ekyc::ApplicationState::staticMetaObject"
  "ekyc::ApplicationState::activeChanged(bool)"
  "ekyc::CameraHandle::staticMetaObject"
  "ekyc::CameraPermission::staticMetaObject"
  "ekyc::CameraPermission::answered(bool)")
set(missing ${needed})
set(outside)
foreach(line IN LISTS lines)
  # A lower-case type is a local symbol the dynamic table only lists (nothing can bind to it);
  # "u" (a unique global) and "i" (an indirect function) are the exceptions.
  if(NOT line MATCHES "^[0-9a-f]* *([A-Za-z]) (.*)$")
    continue()
  endif()
  set(type "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  if(type MATCHES "^[a-hj-tv-z]$")
    continue()
  endif()
  foreach(wanted IN LISTS needed)
    string(FIND "${name}" "${wanted}" at)
    if(at EQUAL 0)
      list(REMOVE_ITEM missing "${wanted}")
    endif()
  endforeach()
  # The version node the linker adds, and what of ekyc:: a host's compiler refers to.
  if(NOT name MATCHES "^(ekyc::|(typeinfo|typeinfo name|vtable|VTT) for ekyc::|(non-)?virtual thunk to ekyc::|LIBEKYC|Base$)")
    list(APPEND outside "${name}")
  endif()
endforeach()
if(outside)
  list(LENGTH outside count)
  list(JOIN outside "\n  " shown)
  message(FATAL_ERROR "${count} exported symbols outside namespace ekyc:\n  ${shown}")
endif()
if(missing)
  list(JOIN missing "\n  " shown)
  message(FATAL_ERROR "not exported:\n  ${shown}")
endif()
