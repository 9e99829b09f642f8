// The identifiers of Unit1.rc, shared with the code that drives its window.
#pragma once

#define IDI_GEAR 1
#define IDI_TWO_GEARS 2
#define IDD_FORM1 100

// The controls of TForm1 are numbered from here in the order of their description. None is 1 or 2:
// those are what Windows sends for Enter and Esc when no push button has the focus, and the window has
// no default or cancel button.
#define IDC_FIRST_CONTROL 101

#define IDT_TIMER1 1
