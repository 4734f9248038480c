/* Declares the call that draws the scene. */
void dpDrawScene();
