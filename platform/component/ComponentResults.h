#pragma once
// Result codes of the component entry points and the safety answers. Hosts test these numbers,
// so they are fixed: each value below is part of the component's interface.
#include <QtGlobal>

namespace tvl::component {

using HResult = qint32;

inline constexpr HResult S_OK = 0;
inline constexpr HResult S_FALSE = 1;
inline constexpr HResult E_NOINTERFACE = HResult(0x80004002u);
inline constexpr HResult E_POINTER = HResult(0x80004003u);
inline constexpr HResult E_FAIL = HResult(0x80004005u);
inline constexpr HResult CLASS_E_CLASSNOTAVAILABLE = HResult(0x80040111u);
inline constexpr HResult SELFREG_E_CLASS = HResult(0x80040201u);

}  // namespace tvl::component
