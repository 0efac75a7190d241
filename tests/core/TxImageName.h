#pragma once
// The object name of the image that shows a transmitter state.
#include "core/Transmitter.h"

inline const char* TxImageName(keying::TxImage i)
{
    switch (i) {
    case keying::TxImage::ImageTXOff: return "ImageTXOff";
    case keying::TxImage::ImageTXOn: return "ImageTXOn";
    case keying::TxImage::ImageTXOnLeft: return "ImageTXOnLeft";
    case keying::TxImage::ImageTXOnRight: return "ImageTXOnRight";
    }
    return "?";
}
