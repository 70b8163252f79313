package zumbora.test;

// Stands in for the engine's Android player class: the activity sits in a static field.
public class FakePlayer {
    public static FakeActivity currentActivity = new FakeActivity();
}
