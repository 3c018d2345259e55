#pragma once
// placeholder: replaced by the number reader
