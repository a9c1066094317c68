#include "inner_page/inner_page_hooks.h"

InnerPageHooks &InnerPageHooks::installed()
{
    static InnerPageHooks hooks;
    return hooks;
}
