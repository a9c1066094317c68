#pragma once

class ControllerRegistry;

// Where links from outside the program go (LinkDelivery): to the deep-link controller as its
// link data, or into its pending slot while it has not started.
void installLinkReceiver(ControllerRegistry &registry);
