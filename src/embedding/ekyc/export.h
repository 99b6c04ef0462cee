#pragma once

#include <QtCore/qcompilerdetection.h>

// Marks what the module's shared library shows a host; everything else in it stays hidden.
#if defined(EKYC_BUILDING_LIBRARY)
#define EKYC_EXPORT Q_DECL_EXPORT
#else
#define EKYC_EXPORT Q_DECL_IMPORT
#endif
