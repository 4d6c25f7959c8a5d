#pragma once

#include "testenv.h"

#include <QVariantMap>

// Adds a repair job with just the columns a test cares about; returns its id.
qint64 addJob(TestEnv& env, const QVariantMap& columns);
