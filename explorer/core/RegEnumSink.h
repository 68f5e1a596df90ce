// Receiver of registry enumerations (panes implement it); the enumerators ignore the answers.
#pragma once
#include "explorer/core/RegistryHelpers.h"

class CRegEnumSink {
public:
    virtual ~CRegEnumSink() = default;
    virtual BOOL EnumRegKey(REGENUMITEM* item) = 0;
    virtual BOOL EnumRegValue(REGENUMITEM* item, DWORD registryType) = 0;
};
