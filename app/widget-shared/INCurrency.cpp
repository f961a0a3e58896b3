#include "app/widget-shared/INCurrency.hpp"
