#pragma once
#include "data/dataset.h"

// Keeps a data set's controls quiet while a loop fills or walks it, and lets them see the whole set
// again when the scope ends, also when a statement in the loop failed.
class ControlsFrozen {
public:
    explicit ControlsFrozen(DataSet& set) : set_(set) { set_.DisableControls(); }
    ~ControlsFrozen() { set_.EnableControls(); }
    ControlsFrozen(const ControlsFrozen&) = delete;
    ControlsFrozen& operator=(const ControlsFrozen&) = delete;

private:
    DataSet& set_;
};
